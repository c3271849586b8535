# The end-to-end test: the real game in an X server of its own, driven like a player.
# It needs Xvfb, xdotool and ImageMagick; without them it is left out.
find_program(OSKAMIR_XVFB Xvfb)
find_program(OSKAMIR_XDOTOOL xdotool)
find_program(OSKAMIR_IMPORT import)
find_program(OSKAMIR_COMPARE compare)
if(OSKAMIR_XVFB AND OSKAMIR_XDOTOOL AND OSKAMIR_IMPORT AND OSKAMIR_COMPARE)
  add_test(NAME e2e.WindowSession
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/window_session.sh $<TARGET_FILE:oskamir>
                   ${CMAKE_CURRENT_BINARY_DIR}/e2e-artifacts)
  # Wall-clock waits in a real window: slow under the sanitizers, and it wants the CPU.
  set_tests_properties(e2e.WindowSession PROPERTIES LABELS "e2e;no-sanitize" TIMEOUT 300 RUN_SERIAL TRUE)
else()
  message(STATUS "End-to-end test left out: Xvfb, xdotool or ImageMagick is missing")
endif()
