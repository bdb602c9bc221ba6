# The search signature: the node total of search_bench at its default depth.
# The search is deterministic at a fixed depth, so any change of this total is
# a change of the search's behaviour. A change that is meant to alter the
# search updates the figure here in the same commit and says why.
set(OBRIN_SEARCH_SIGNATURE 2323262)
if(EXISTS ${CMAKE_SOURCE_DIR}/bench/search_bench.cpp)
  add_test(NAME search_signature COMMAND $<TARGET_FILE:search_bench>)
  set_tests_properties(search_signature PROPERTIES
    PASS_REGULAR_EXPRESSION "total ${OBRIN_SEARCH_SIGNATURE} nodes"
    TIMEOUT 900 LABELS search)
endif()
