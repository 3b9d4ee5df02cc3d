// The sanitizer run's leak check at exit survives a library's thread-local
// block that starts 16 bytes into a page, where GCC 12's AddressSanitizer,
// watching __tls_get_addr, would take the allocator's chunk header in front of
// it for glibc 2.19's and give the check a range from near address 0 to scan.
// What fails is the process's exit, after the assertions.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

const uintptr_t PAGE_BYTES = 4096;
const uintptr_t CHUNK_HEADER_BYTES = 16;
const int MOST_STEERING_ALLOCATIONS = 100000;

TEST(LeakCheck, SurvivesALibrarysThreadLocalBlockSixteenBytesIntoAPage)
{
    void* library = dlopen(ZEPHYR_THREAD_LOCAL_LIBRARY, RTLD_NOW);
    ASSERT_NE(library, nullptr) << dlerror();
    auto blockBytes = (int (*)())dlsym(library, "ThreadLocalBytes");
    auto block = (char* (*)())dlsym(library, "ThreadLocalBlock");
    ASSERT_TRUE(blockBytes && block);

    // The allocator hands out a size's chunks one after another: allocate
    // until the next one falls 16 bytes into a page, then let glibc take it.
    // The list is made whole first, so its own growth takes nothing between.
    std::vector<void*> steering;
    steering.reserve(MOST_STEERING_ALLOCATIONS);
    const size_t bytes = (size_t)blockBytes();
    steering.push_back(malloc(bytes));
    steering.push_back(malloc(bytes));
    const uintptr_t step = (uintptr_t)steering[1] - (uintptr_t)steering[0];
    while (((uintptr_t)steering.back() + step) % PAGE_BYTES != CHUNK_HEADER_BYTES &&
           (int)steering.size() < MOST_STEERING_ALLOCATIONS)
        steering.push_back(malloc(bytes));
    const uintptr_t at = (uintptr_t)block();
    for (void* chunk : steering)
        free(chunk);
    EXPECT_EQ(at % PAGE_BYTES, CHUNK_HEADER_BYTES) << "the block was not steered into place";
}

} // namespace
