# CTest labels for the discovered tests, read by ctest after the test lists (so every test is
# known by name): "window" on every test that opens a window under Xvfb, "slow" on the few that
# take more than about five seconds on an idle machine, "quick" on everything else.
#   ctest -L quick     the fast suite, while iterating
#   ctest -L window    the window tests, e.g. with --repeat until-fail:20
set(window_tests "^(CameraWindowTest|WindowEndToEnd)\\.")
set(slow_tests
    "^(GoldenRecord\\.|SoundAssetsTest\\.TheGenerator|BuildingCelebrationTest\\.AFinished|RefusedPurchaseTest\\.AGreyButton|ProgressKeptTest\\.ALockHeldThroughTheRun)")
# ctest's scripts can set a test's labels but not add to them: the window replay (which opens no
# window) keeps its own label beside "quick".
foreach(test IN LISTS regolith_tests_TESTS regolith_replay_tests regolith_web_backend_tests_TESTS)
    if(test MATCHES "${window_tests}")
        set(labels window)
    elseif(test MATCHES "${slow_tests}")
        set(labels slow)
    else()
        set(labels quick)
    endif()
    list(FIND regolith_replay_tests "${test}" replay)
    if(NOT replay EQUAL -1)
        list(APPEND labels window-replay)
    endif()
    set_tests_properties("${test}" PROPERTIES LABELS "${labels}")
endforeach()
