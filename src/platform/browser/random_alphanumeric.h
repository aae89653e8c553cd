#pragma once

#include <QString>

// `length` characters drawn uniformly from a-z, A-Z and 0-9 with the system's secure random source:
// path tokens and folder names that nobody can guess.
QString randomAlphanumeric(int length);
