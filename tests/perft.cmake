# perft_suite over the perft data files. The default run stops at a node
# limit that keeps each test well under a minute (lower in sanitizer trees);
# the full counts run only when configured with -DOBRIN_DEEP_PERFT=ON, under
# the label perft_deep.
option(OBRIN_DEEP_PERFT "Register the full-depth perft suite tests" OFF)

if(EXISTS ${CMAKE_SOURCE_DIR}/bench/perft_suite.cpp)
  if(OBRIN_SANITIZE)
    set(OBRIN_PERFT_NODE_LIMIT 1000000)
  else()
    set(OBRIN_PERFT_NODE_LIMIT 10000000)
  endif()
  foreach(data perftsuite cpw_perft_positions)
    add_test(NAME perft_suite.${data}
             COMMAND $<TARGET_FILE:perft_suite> ${CMAKE_CURRENT_SOURCE_DIR}/data/${data}.epd
                     --max-nodes ${OBRIN_PERFT_NODE_LIMIT})
    set_tests_properties(perft_suite.${data} PROPERTIES TIMEOUT 600 LABELS perft)
    if(OBRIN_DEEP_PERFT)
      add_test(NAME perft_suite_deep.${data}
               COMMAND $<TARGET_FILE:perft_suite> ${CMAKE_CURRENT_SOURCE_DIR}/data/${data}.epd)
      set_tests_properties(perft_suite_deep.${data} PROPERTIES TIMEOUT 7200 LABELS perft_deep)
    endif()
  endforeach()
endif()
