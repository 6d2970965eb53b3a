# CTest labels for the discovered tests, read by ctest after the test lists (so every test is
# known by name): "window" on every test that opens a window under Xvfb, "slow" on the few that
# take more than about five seconds on an idle machine, "quick" on everything else.
#   ctest -L quick     the fast suite, while iterating
#   ctest -L window    the window tests, e.g. with --repeat until-fail:20
set(window_tests "^(CameraWindowTest|WindowEndToEnd)\\.")
set(slow_tests
    "^(GoldenRecord\\.|SoundAssetsTest\\.TheGenerator|BuildingCelebrationTest\\.AFinished|RefusedPurchaseTest\\.AGreyButton|ProgressKeptTest\\.ALockHeldThroughTheRun)")
foreach(test IN LISTS regolith_tests_TESTS regolith_web_backend_tests_TESTS)
    if(test MATCHES "${window_tests}")
        set_tests_properties("${test}" PROPERTIES LABELS window)
    elseif(test MATCHES "${slow_tests}")
        set_tests_properties("${test}" PROPERTIES LABELS slow)
    else()
        set_tests_properties("${test}" PROPERTIES LABELS quick)
    endif()
endforeach()
