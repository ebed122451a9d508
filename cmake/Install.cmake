# What `cmake --install build [--prefix P]` puts where each program looks under P (and the Debian
# package under /usr):
#   P/bin/fxhost                        a link to P/lib/zelkra15puzzle/fxhost, which finds the plug-in
#   P/lib/zelkra15puzzle/               and its image library beside itself (the link is followed)
#   P/bin/zelkra15puzzle_frei0r_values  the values of settings for FFmpeg, melt and GStreamer
#   P/lib/frei0r-1/                     both frei0r modules (FFmpeg, MLT and GStreamer look in
#                                       /usr/lib/frei0r-1 and /usr/local/lib/frei0r-1)
#   P/share/mlt-7/frei0r/               MLT's descriptions (melt -query, titles in Shotcut)
#   P/share/kdenlive/effects/, transitions/   Kdenlive's effect and transition
#   P/share/shotcut/qml/filters/zelkra15puzzle/  Shotcut's filter
# The folders are fixed names, not GNUInstallDirs: the programs look in lib/frei0r-1 and
# share/<program> whatever the system's library folder is.
set(zelkra_private_dir lib/zelkra15puzzle)
install(TARGETS fxhost Zelkra15puzzle_CS5 RUNTIME DESTINATION ${zelkra_private_dir}
        LIBRARY DESTINATION ${zelkra_private_dir})
if(TARGET fxhost_image_library)
  install(TARGETS fxhost_image_library LIBRARY DESTINATION ${zelkra_private_dir})
endif()
install(CODE "
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
  file(MAKE_DIRECTORY \"\${bin}\")
  file(CREATE_LINK ../${zelkra_private_dir}/fxhost \"\${bin}/fxhost\" SYMBOLIC)
  message(STATUS \"Installing: \${bin}/fxhost -> ../${zelkra_private_dir}/fxhost\")
")
install(TARGETS zelkra15puzzle_frei0r_values RUNTIME DESTINATION bin)
install(TARGETS zelkra15puzzle zelkra15puzzle_gap LIBRARY DESTINATION lib/frei0r-1)
install(FILES ${CMAKE_SOURCE_DIR}/frei0r/mlt/filter_frei0r.zelkra15puzzle.yml
              ${CMAKE_SOURCE_DIR}/frei0r/mlt/transition_frei0r.zelkra15puzzle_gap.yml
        DESTINATION share/mlt-7/frei0r)
install(FILES ${CMAKE_SOURCE_DIR}/frei0r/kdenlive/frei0r_zelkra15puzzle.xml DESTINATION share/kdenlive/effects)
install(FILES ${CMAKE_SOURCE_DIR}/frei0r/kdenlive/frei0r_zelkra15puzzle_gap.xml
        DESTINATION share/kdenlive/transitions)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/frei0r/shotcut/zelkra15puzzle DESTINATION share/shotcut/qml/filters)
