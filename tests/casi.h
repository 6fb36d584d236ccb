// Le righe delle tabelle di casi: ogni riga ha un nome, che da' il nome alla
// prova e che si stampa al posto dei suoi byte.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// I tipi delle righe stanno nello spazio senza nome di ogni file, e il loro nome si trova
// solo da li'.
namespace {  // NOLINT(cert-dcl59-cpp)

struct NomeDelCaso {
    template <typename Caso>
    std::string operator()(const testing::TestParamInfo<Caso>& riga) const
    {
        return riga.param.nome;
    }
};

template <typename Caso>
auto operator<<(std::ostream& flusso, const Caso& caso) -> decltype(caso.nome, flusso)
{
    return flusso << caso.nome;
}

}  // namespace
