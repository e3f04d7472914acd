# The table databases of the optional SQLite source, generated from the table assets into the
# build tree's streaming-assets folder.
add_executable(table_db_tool ${CMAKE_CURRENT_LIST_DIR}/table_db_tool.cpp)
target_compile_options(table_db_tool PRIVATE ${QUOR_WARNINGS})
target_link_libraries(table_db_tool PRIVATE quor_game)
quor_precompile_reuse(table_db_tool quor_game)

set(QUOR_TABLE_DB_DIR ${CMAKE_BINARY_DIR}/StreamingAssets)
set(QUOR_TABLE_DB_SOURCES
  ${QUOR_ASSETS_DIR}/bundles/system/Game.asset
  ${QUOR_ASSETS_DIR}/bundles/system/skill.asset
  ${QUOR_ASSETS_DIR}/bundles/system/Effect.asset)
set(QUOR_TABLE_DB_FILES
  ${QUOR_TABLE_DB_DIR}/skill.db
  ${QUOR_TABLE_DB_DIR}/AI.db
  ${QUOR_TABLE_DB_DIR}/FormulaData.db
  ${QUOR_TABLE_DB_DIR}/chrEffect.db)
add_custom_command(
  OUTPUT ${QUOR_TABLE_DB_FILES}
  COMMAND table_db_tool ${QUOR_ASSETS_DIR}/bundles/system ${QUOR_TABLE_DB_DIR}
  DEPENDS table_db_tool ${QUOR_TABLE_DB_SOURCES}
  COMMENT "Writing the table databases"
  VERBATIM)
add_custom_target(quor_table_dbs ALL DEPENDS ${QUOR_TABLE_DB_FILES})
