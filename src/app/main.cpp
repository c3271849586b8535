// Start-up of the game in a window (wired up as the engine lands).
int main() { return 0; }
