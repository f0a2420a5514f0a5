# Settings of the build: compiled into one generated header. Secrets default to
# empty; tests override the service host in-process.
set(QUELVO_SERVICE_HOST "http://127.0.0.1:8750/" CACHE STRING "Service host (scheme, host, port, trailing /)")
set(QUELVO_V1_SEGMENT "zorvikHub" CACHE STRING "Path segment of the standard edition (no slashes)")
set(QUELVO_V2_SEGMENT "zorvikHubPro" CACHE STRING "Path segment of the professional edition")
set(QUELVO_CRASH_ENDPOINT "" CACHE STRING "Crash-report endpoint; empty sends nothing")
set(QUELVO_DOWNLOAD_HOST "" CACHE STRING "Host serving new builds (scheme, host, trailing /)")
set(QUELVO_SUPPORT_CHAT_NUMBER "" CACHE STRING "Support chat number")
set(QUELVO_WHATSAPP_HOST "https://wa.me/" CACHE STRING "WhatsApp click-to-chat host")
set(QUELVO_DOCUMENT_SERVICE_URL "" CACHE STRING "Online document service for profile documents")
set(QUELVO_DEMO_USER "" CACHE STRING "Demo sign-in user name (empty: no demo sign-in)")
set(QUELVO_DEMO_PASSWORD "" CACHE STRING "Demo sign-in password (empty: no demo sign-in)")
set(QUELVO_BASIC_PANEL_CLINIC_IDS "" CACHE STRING "Business-record ids (comma-separated) of the clinics offered the BASIC PANEL case appointment")
set(QUELVO_RECEIVE_TIMEOUT_SECONDS "60" CACHE STRING "Longest silence of the service while an answer is awaited (seconds)")

if(NOT QUELVO_RECEIVE_TIMEOUT_SECONDS MATCHES "^[1-9][0-9]*$")
  message(FATAL_ERROR "QUELVO_RECEIVE_TIMEOUT_SECONDS must be a whole number of seconds above 0, "
    "not \"${QUELVO_RECEIVE_TIMEOUT_SECONDS}\".")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/CheckServiceHost.cmake)

configure_file(${CMAKE_CURRENT_LIST_DIR}/buildSettings.h.in ${CMAKE_BINARY_DIR}/generated/buildSettings.h @ONLY)
