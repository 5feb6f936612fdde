-- A form opened for design runs none of its code-behind: neither the top level of its .lua file nor its
-- Load handler. The same form run normally does both, so the check cannot pass by accident.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")

local lowest = -1
while arg[lowest - 1] do lowest = lowest - 1 end
local formhost = arg[lowest]
local registry = check.scratch("registry")

local function write(path, text)
  local h = assert(io.open(path, "w"))
  h:write(text)
  h:close()
end

local function exists(path)
  local h = io.open(path, "r")
  if h then h:close() end
  return h ~= nil
end

local form = check.scratch("sent.frm")
local top, load = check.scratch("top-level-ran"), check.scratch("load-ran")
os.remove(top)
os.remove(load)
write(form, "VERSION 1.00\nBegin Quillon.Form Sent\n   Caption = \"Sent\"\nEnd\n")
write(check.scratch("sent.lua"), ([[
local h = io.open(%q, "w") h:write("x") h:close()
function Sent_Load() local g = io.open(%q, "w") g:write("x") g:close() end
]]):format(top, load))

local function run(options)
  local p = io.popen(("'%s' --headless --registry '%s' --run-for 0 %s '%s' 2>&1; echo \"status=$?\"")
    :format(formhost, registry, options, form))
  local out = p:read("a")
  p:close()
  -- The exit status, wherever the program's own output (or a sanitizer's report) ends.
  return out:match("status=(%d+)\n$") == "0" and "status=0\n" or out
end

check.eq(run("--design"), "status=0\n", "design mode opens the form")
check.eq(exists(top), false, "design mode runs no top-level code")
check.eq(exists(load), false, "design mode runs no Load handler")

check.eq(run(""), "status=0\n", "a run opens the form")
check.eq(exists(top), true, "a run executes the top level")
check.eq(exists(load), true, "a run executes Load")
