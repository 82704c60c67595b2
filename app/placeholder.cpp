// Keeps the tool libraries non-empty while their folders fill.
