// xboard commands other than search control, and the ignored words.
#pragma once

#include <string>

// All fourteen handlers share one signature, each taking a single std::string by value, so any of
// them fits the same function type.
void cmd_xboard(std::string args);
void cmd_protover(std::string args);
void cmd_level(std::string args);
void cmd_st(std::string args);
void cmd_sd(std::string args);
void cmd_sn(std::string args);
void cmd_time(std::string args);
void cmd_memory(std::string args);
void cmd_setboard(std::string args);
void cmd_test(std::string args);
void cmd_easy(std::string args);
void cmd_hard(std::string args);
void cmd_setvalue(std::string args);
void cmd_ignore(std::string args);
