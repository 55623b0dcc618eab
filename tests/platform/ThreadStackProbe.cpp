// Prints the stack size of a thread that a program starts once its start has
// bounded its main thread's stack, as every program's start does.

#include "platform/threads/MainThreadStack.h"

#include <cstdio>
#include <pthread.h>
#include <thread>

int main() {
    platform::boundMainThreadStack();
    std::size_t size = 0;
    std::thread([&size] {
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) != 0)
            return;
        (void)pthread_attr_getstacksize(&attributes, &size);
        (void)pthread_attr_destroy(&attributes);
    }).join();
    std::printf("%zu\n", size);
    return size == 0 ? 1 : 0;
}
