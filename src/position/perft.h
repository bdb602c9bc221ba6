// Counts the leaves of the legal move tree into `nodes`.
#pragma once

void perft(int depth);
