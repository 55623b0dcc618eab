// Stands in for the chip vendor's driver cleaner: appends one line to the
// file that CLEANER_RECORD names, with its folder and arguments.

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv) {
    const char* record = std::getenv("CLEANER_RECORD");
    char folder[4096] = {};
    if (!record || !getcwd(folder, sizeof folder))
        return 2;
    std::FILE* out = std::fopen(record, "a");
    if (!out)
        return 2;
    std::fprintf(out, "cwd=%s", folder);
    for (int i = 0; i < argc; ++i)
        std::fprintf(out, " argv[%d]=%s", i, argv[i]);
    std::fputs("\n", out);
    std::fclose(out);
    std::puts("cleaner ran");
    return 7;
}
