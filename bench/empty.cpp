// Does nothing: the process-start cost that a quiet conversion is measured against.
int main() { return 0; }
