// Filled in by the UI kit change.
int main() { return 0; }
