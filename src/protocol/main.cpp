// The engine process: start-up, then one line of standard input at a time
// until quit or the end of the input.
#include <cstdio>
#include <string>

#include "protocol/control.h"
#include "protocol/dispatch.h"
#include "protocol/game_commands.h"
#include "search/game.h"
#include "search/timeman.h"

int main() {
    new_game();
    set_default_limits();

    std::string line;
    while (true) {
        if (quit_requested.load()) {
            if (engine_busy.load(std::memory_order_acquire) || search_thread.joinable())
                stop_search();
            return 0;
        }
        if (!read_input_line(stdin, line)) {
            // The input has ended: nothing more can arrive, so the engine
            // ends as after quit instead of reading empty lines for ever.
            cmd_quit("");
            continue;
        }
        if (dispatch_command(line)) continue;
        handle_line(line);
    }
}
