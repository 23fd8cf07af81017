# Read by cpack before it writes a package. CPack stamps SOURCE_DATE_EPOCH
# on every member and leaves gzip's time out; zip members carry local time,
# so the zone is fixed.
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_VORNEL_SOURCE_DATE_EPOCH})
set(ENV{TZ} UTC0)
