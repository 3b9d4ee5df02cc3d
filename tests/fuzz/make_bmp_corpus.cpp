// Writes the BMP fuzz seeds: one small valid picture per layout, the same
// fixtures the decoder tests check. Rebuild and rerun after changing them:
//   g++ -std=c++17 -I. tests/fuzz/make_bmp_corpus.cpp -o /tmp/make_bmp_corpus
//   /tmp/make_bmp_corpus tests/fuzz/bmp_corpus
#include "tests/bmp/bmp_fixtures.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    for (const BmpFixture& fixture : CorpusFixtures()) {
        std::string path = std::string(argv[1]) + "/" + fixture.name;
        std::vector<unsigned char> bytes = WriteBmp(fixture);
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
            std::fclose(file) != 0) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
