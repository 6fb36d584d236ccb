/* A real fault at the pause, for the terminal tests: preloaded into a program, it replaces the
 * pselect the pause waits in (the one given a signal mask). TAGLI_GUASTO says which:
 *   trappola  a breakpoint left in the code (SIGTRAP)
 *   sistema   a system call that a seccomp sandbox traps (SIGSYS)
 *   pila      a stack overflow (SIGSEGV, on a stack that is full)
 * The programs carry none of this; without TAGLI_GUASTO the wait is the C library's. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/select.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <linux/filter.h>
#include <linux/seccomp.h>

static volatile int fondo = -1;  /* never reached: the stack ends first */

static int sempre_piu_giu(unsigned n)
{
    volatile char spazio[4096];
    spazio[n % sizeof spazio] = (char)n;
    return (int)n == fondo ? 0 : sempre_piu_giu(n + 1) + spazio[0];
}

static void chiamata_vietata(void)
{
    struct sock_filter regole[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_getppid, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRAP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    struct sock_fprog programma = {sizeof regole / sizeof regole[0], regole};
    prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &programma);
    syscall(SYS_getppid);
}

int pselect(int n, fd_set* lettura, fd_set* scrittura, fd_set* eccezioni,
            const struct timespec* attesa, const sigset_t* maschera)
{
    /* The pause's wait is the one that lets signals through, with a mask of its own. */
    const char* guasto = maschera != NULL ? getenv("TAGLI_GUASTO") : NULL;
    if (guasto != NULL && strcmp(guasto, "trappola") == 0) {
#if defined(__x86_64__) || defined(__i386__)
        __asm__ volatile("int3");
#elif defined(__aarch64__)
        __asm__ volatile("brk #0");
#else
        raise(SIGTRAP);
#endif
    } else if (guasto != NULL && strcmp(guasto, "sistema") == 0) {
        chiamata_vietata();
    } else if (guasto != NULL && strcmp(guasto, "pila") == 0) {
        sempre_piu_giu(0);
    }
    int (*vero)(int, fd_set*, fd_set*, fd_set*, const struct timespec*, const sigset_t*);
    *(void**)&vero = dlsym(RTLD_NEXT, "pselect");  /* as POSIX gives a function from dlsym */
    return vero(n, lettura, scrittura, eccezioni, attesa, maschera);
}
