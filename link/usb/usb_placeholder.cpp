// Filled in by the USB transport change.
