// kalnoz: steady compressible flow of a perfect gas through a rocket-engine nozzle.
int main() { return 0; }
