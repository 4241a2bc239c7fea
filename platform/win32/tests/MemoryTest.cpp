// Filled in by its family's change.
