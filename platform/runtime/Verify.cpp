#include "platform/runtime/Verify.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace plat {

void VerifyFailed(const char* file, int line, const char* condition, const char* format, ...)
{
    std::fprintf(stderr, "%s:%d: check failed: %s: ", file, line, condition);
    std::va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    std::abort();
}

}  // namespace plat
