// The Qt headers that nearly every source of the program includes are compiled once, as the
// precompiled header of this otherwise empty library, and every library and test reuses it.
