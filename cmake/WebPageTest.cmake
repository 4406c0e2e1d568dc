# The browser build's page in headless Chromium (tests/web/page_test.py). It tests build/web as
# `make web` left it, and is skipped, saying why, where the page, chromium, chromedriver or
# python3-selenium is missing. The page is the same whatever the desktop build's flags, so the
# sanitizer build does not run it again.
if(CS_SANITIZE)
  return()
endif()
add_test(NAME web_page
  COMMAND /usr/bin/python3 ${CS_ROOT}/tests/web/page_test.py --page ${CS_ROOT}/build/web
          --shots ${CMAKE_BINARY_DIR}/web-shots --figures ${CMAKE_BINARY_DIR}/web-shots/figures.json)
set_tests_properties(web_page PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600 RUN_SERIAL TRUE LABELS web)
