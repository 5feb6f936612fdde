-- formhost from the outside: exit statuses, one message for a damaged form file, tracebacks for Lua
-- errors, the status a script passes to os.exit, and a headless run that writes its screenshot.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")

local lowest = -1
while arg[lowest - 1] do lowest = lowest - 1 end
local formhost = arg[lowest]
check.eq(arg[-1], "--script", "options before the script are arg[-1] and down")
local registry = check.scratch("registry")

local function run(args)
  local p = io.popen(("'%s' --headless --registry '%s' %s 2>&1; echo \"status=$?\""):format(formhost, registry, args))
  local out = p:read("a")
  p:close()
  local status = tonumber(out:match("status=(%d+)%s*$"))
  return out:gsub("status=%d+%s*$", ""), status
end

local function write(name, text)
  local path = check.scratch(name)
  local h = io.open(path, "w")
  h:write(text)
  h:close()
  return path
end

-- A damaged form file: one line naming file and line, status 1.
local bad = write("bad.frm", "VERSION 1.00\nBegin Quillon.Form F\n   Begin QTESTCTL.TestCtlCtrl.1 X\n      Hourz = 1\n   End\nEnd\n")
local out, status = run("'" .. bad .. "'")
check.eq(status, 1, "damaged form status")
check.eq(out, "formhost: " .. bad .. ":4: \"QTESTCTL.TestCtlCtrl.1\" has no property \"Hourz\"\n", "one message")

-- An error in code-behind or in a script: the message and a traceback, status 1.
local good = write("good.frm", "VERSION 1.00\nBegin Quillon.Form Good\n   ClientWidth = 1500\n   ClientHeight = 750\n   BackColor = &HFF00&\nEnd\n")
write("good.lua", "function Good_Load() Good.caption = 'loaded' end\n")
local failing = write("fail.lua", "local function deep() error('scripted failure') end\ndeep()\n")
out, status = run("--script '" .. failing .. "'")
check.eq(status, 1, "script error status")
check.contains(out, "scripted failure", "message")
check.contains(out, "stack traceback:", "traceback")
check.contains(out, "in local 'deep'", "traceback names the function")

-- os.exit passes its status on; a script that ends normally gives 0.
out, status = run("--script '" .. write("exit.lua", "os.exit(7)\n") .. "'")
check.eq(status, 7, "os.exit status")
out, status = run("--script '" .. write("ok.lua", "assert(select('#', ...) == 2)\n") .. "' one two")
check.eq(status, 0, "normal end")

-- A headless run of a form for some virtual time writes its screenshot.
local png = check.scratch("good.png")
out, status = run("--run-for 250 --screenshot '" .. png .. "' '" .. good .. "'")
check.eq(status, 0, "form run status: " .. out)
local bytes = io.open(png, "rb"):read("a")
check.eq(bytes:sub(1, 4), "\137PNG", "screenshot written")
check.eq(string.unpack(">I4", bytes, 17), 100, "client width in pixels")

-- Bad usage is status 2.
out, status = run("--run-for soon '" .. good .. "'")
check.eq(status, 2, "usage status")
