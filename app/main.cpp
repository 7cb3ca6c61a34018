#include <cstdio>

int main(int argc, char** argv)
{
    std::puts("dartline");
    return 0;
}
