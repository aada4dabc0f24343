// A stand-in for CasaXPS that the hand-over tests copy into a folder under the program's name: it
// notes its process id in the file KESTRELLE_FAKE_CASA_LOG names (one line a start) and then lives
// for KESTRELLE_FAKE_CASA_SECONDS seconds (default 30), or ends at once when that is 0.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main()
{
    if (const char* log = std::getenv("KESTRELLE_FAKE_CASA_LOG")) {
        if (std::FILE* file = std::fopen(log, "a")) {
            std::fprintf(file, "%d\n", static_cast<int>(::getpid()));
            std::fclose(file);
        }
    }
    const char* seconds = std::getenv("KESTRELLE_FAKE_CASA_SECONDS");
    const int lifetime = seconds == nullptr ? 30 : std::atoi(seconds);
    for (int i = 0; i < lifetime * 10; ++i) {
        ::usleep(100000);
    }
    return 0;
}
