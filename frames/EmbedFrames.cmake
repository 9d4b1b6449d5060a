# quillmont_embed_frames(OUTPUT <file.S> FILES <36 paths in holder order>)
# Writes an assembly source that carries the files' bytes (.incbin: exact, nothing is read from
# disk at run time) and the table of where each begins and ends, in holder order.
function(quillmont_embed_frames)
  cmake_parse_arguments(ARG "" "OUTPUT" "FILES" ${ARGN})
  set(blobs "")
  set(table "")
  set(index 0)
  foreach(path IN LISTS ARG_FILES)
    string(APPEND blobs "  .balign 16\nquillmont_frame_${index}_begin:\n  .incbin \"${path}\"\nquillmont_frame_${index}_end:\n")
    string(APPEND table "  .quad quillmont_frame_${index}_begin, quillmont_frame_${index}_end\n")
    math(EXPR index "${index} + 1")
  endforeach()
  file(CONFIGURE OUTPUT "${ARG_OUTPUT}" CONTENT
"  .section .rodata.quillmont_frames,\"a\"
${blobs}
  .section .data.rel.ro.quillmont_frame_table,\"aw\"
  .balign 8
  .globl quillmont_frame_table
quillmont_frame_table:
${table}
  .section .note.GNU-stack,\"\",@progbits
")
  set_source_files_properties("${ARG_OUTPUT}" PROPERTIES OBJECT_DEPENDS "${ARG_FILES}")
endfunction()
