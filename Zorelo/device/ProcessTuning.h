#pragma once
// What the device threads ask of the process's scheduling and memory.

// Gives the memory the allocator holds but does not use back to the system.
void TrimWorkingSet();
// The real-time class needs a privilege the user lacks on Linux: logged, left as it is.
void RaiseToRealTimePriorityClass(const char* caller);
