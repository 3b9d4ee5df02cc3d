// Writes the manual page with its KEYS section taken from the program's own
// key table, so the page and --help cannot tell the pilot different keys.
// make_manual IN OUT: IN is the page with its marker line in the KEYS section.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "game/frame.h"

static const char* const MARKER = ".\\\" The key table is put here when the program is built.";

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_manual IN OUT\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    std::stringstream page;
    page << in.rdbuf();
    std::string text = page.str();
    size_t marker = text.find(MARKER);
    if (!in.good() || marker == std::string::npos) {
        std::fprintf(stderr, "make_manual: %s has no key table marker\n", argv[1]);
        return 1;
    }
    text.replace(marker, std::string(MARKER).size() + 1, KeyManualText());
    std::ofstream out(argv[2]);
    out << text;
    return out.good() ? 0 : 1;
}
