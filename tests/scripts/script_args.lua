-- formhost --script passes arguments as the standalone interpreter does and names the chunk by path.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")
local first = ...
check.eq(first, arg[1], "... matches arg")
check.eq(select("#", ...), #arg, "as many ... as arg entries")
check.contains(debug.getinfo(1, "S").source, "script_args.lua", "chunk named by its path")
check.eq(arg[0]:sub(-15), "script_args.lua", "arg[0] is the script")
