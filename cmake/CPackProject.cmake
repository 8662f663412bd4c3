# Read by cpack before it packs. The DEB generator stamps the archive headers and every file with
# SOURCE_DATE_EPOCH when its environment has one; the build's own is the default, so that a
# package carries the commit's time and not the time it was made. A .zip holds local times, so
# they are taken in UTC, the same on every builder.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} ${CPACK_VORSILAN_SOURCE_DATE_EPOCH})
endif()
set(ENV{TZ} UTC)
