# quillmont_embed_frames(OUTPUT <file.S> FILES <36 paths at scale 1> FILES_2X <36 paths at scale 2>)
# Writes an assembly source that carries the files' bytes (.incbin: exact, nothing is read from
# disk at run time) and, for each scale, the table of where each file begins and ends, in frame
# order.
function(quillmont_embed_frames)
  cmake_parse_arguments(ARG "" "OUTPUT" "FILES;FILES_2X" ${ARGN})
  set(blobs "")
  set(tables "")
  foreach(scale 1 2)
    if(scale EQUAL 1)
      set(files ${ARG_FILES})
    else()
      set(files ${ARG_FILES_2X})
    endif()
    string(APPEND tables "  .globl quillmont_frame_table_${scale}x\nquillmont_frame_table_${scale}x:\n")
    set(index 0)
    foreach(path IN LISTS files)
      set(label quillmont_frame_${scale}x_${index})
      string(APPEND blobs "  .balign 16\n${label}_begin:\n  .incbin \"${path}\"\n${label}_end:\n")
      string(APPEND tables "  .quad ${label}_begin, ${label}_end\n")
      math(EXPR index "${index} + 1")
    endforeach()
  endforeach()
  file(CONFIGURE OUTPUT "${ARG_OUTPUT}" CONTENT
"  .section .rodata.quillmont_frames,\"a\"
${blobs}
  .section .data.rel.ro.quillmont_frame_tables,\"aw\"
  .balign 8
${tables}
  .section .note.GNU-stack,\"\",@progbits
")
  set_source_files_properties("${ARG_OUTPUT}" PROPERTIES OBJECT_DEPENDS "${ARG_FILES};${ARG_FILES_2X}")
endfunction()
