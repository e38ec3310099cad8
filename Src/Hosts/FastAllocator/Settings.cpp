// jemalloc reads its settings from this variable when the program starts; MALLOC_CONF in the environment still
// overrides them.
//
// Reading a large project fills tens of megabytes of memory that nobody has touched before, and the system then
// provides it one page of 4 KB at a time, each a fault into the kernel: for a project of 20,000 actions that was
// 12,500 faults and about a third of the time before the first step. Huge pages for the arenas and for the
// allocator's own records make that about 2,300. Where the system offers huge pages only on request, this is the
// request; where it offers none, the setting does nothing.
//
// All threads share one arena. With an arena for each thread, as is the default, each thread's first allocation had
// the system clear huge pages of its own, seven in a build of one step, which cost that build a tenth of its time; the
// threads' caches keep them from waiting for each other, and a build of 20,000 steps or of eight parallel branches
// took no longer with one arena.
extern "C" {
[[gnu::visibility("default"), gnu::used]] const char* malloc_conf = "thp:always,metadata_thp:always,narenas:1";
}
