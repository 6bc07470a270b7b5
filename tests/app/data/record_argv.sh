#!/bin/sh
# Stands in for an editor: appends how many arguments it got and each
# argument on a line of its own to argv.log in the folder it was started in.
{
  printf 'call %d\n' "$#"
  for argument in "$@"; do printf '%s\n' "$argument"; done
} >> argv.log
