// Dies of an unhandled exception, as a product fault would: an integer division by zero.
#include <cstdio>

int main(int argc, char**) {
  volatile int divisor = argc - 1;  // 0: the program is started with no arguments
  std::printf("dividing by %d\n", divisor);
  std::fflush(stdout);
  return 10 / divisor;
}
