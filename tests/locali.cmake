# The Italian locale, and the Russian one where it can be made, built once for every check of
# the messages in the user's language.
#   cmake -DLOCALEDEF=PATH -DCARTELLA=DIR -P locali.cmake
file(REMOVE_RECURSE "${CARTELLA}")
file(MAKE_DIRECTORY "${CARTELLA}")
execute_process(COMMAND "${LOCALEDEF}" -i it_IT -f UTF-8 "${CARTELLA}/it_IT.UTF-8"
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${LOCALEDEF}" -i ru_RU -f UTF-8 "${CARTELLA}/ru_RU.UTF-8"
                RESULT_VARIABLE senza_russo OUTPUT_QUIET ERROR_QUIET)
if(NOT senza_russo EQUAL 0)
  file(REMOVE_RECURSE "${CARTELLA}/ru_RU.UTF-8")
endif()
