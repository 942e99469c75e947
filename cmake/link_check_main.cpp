// The program of a link check: it links every object of one subsystem's
// libraries with the libraries its DEPS name, and runs nothing.
int main() { return 0; }
