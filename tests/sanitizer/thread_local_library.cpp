// A library with a thread-local block, loaded by dlopen as Mesa loads LLVM:
// glibc takes the block from malloc the first time a thread uses it.

// The size of LLVM's block as its first use asks for it.
const int THREAD_LOCAL_BYTES = 24;

static thread_local char t_block[THREAD_LOCAL_BYTES];

extern "C" int ThreadLocalBytes()
{
    return THREAD_LOCAL_BYTES;
}

extern "C" char* ThreadLocalBlock()
{
    return t_block;
}
