-- Events reach global functions named Control_Event; array elements pass their index first; return
-- values replace the by-reference parameters in order; errors in handlers surface as Lua errors.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")

local f = app.form{name = "Ev"}
local t = f:add("QTESTCTL.TestCtlCtrl.1", "T")
local seen = {}
function T_Changing(value, text)
  seen[#seen + 1] = {value, text}
  return value + 1, text .. "!"
end
check.eq(t:Ping(41), 42, "Value came back through the handler")
check.eq(t.Caption, "T!", "Text came back through the handler")
check.eq(seen[1][1], 41, "handler saw the value")

-- Returning nothing (or nil) leaves a by-reference parameter as it was.
function T_Changing(value, text) return nil, "only text" end
check.eq(t:Ping(5), 5, "nil keeps the value")
check.eq(t.Caption, "only text", "second result still applies")

-- A value that does not fit the parameter is reported.
function T_Changing(value, text) return 70000 end
check.fails(function() t:Ping(1) end, "overflowing result")

-- Array elements: the index comes first.
local a2 = f:add("QTESTCTL.TestCtlCtrl.1", "A", {index = 2})
local a7 = f:add("QTESTCTL.TestCtlCtrl.1", "A", {index = 7})
local got = {}
function A_Changing(index, value, text)
  got[#got + 1] = index
  return value * index
end
check.eq(a2:Ping(10), 20, "element 2")
check.eq(a7:Ping(10), 70, "element 7")
check.eq(table.concat(got, ","), "2,7", "indexes passed first")

-- No handler: nothing happens.
T_Changing = nil
check.eq(t:Ping(3), 3, "no handler")

-- An error in a handler becomes the caller's error, with where it happened.
function T_Changing() error("handler broke") end
local err = check.fails(function() t:Ping(1) end, "failing handler")
check.contains(tostring(err), "handler broke", "handler error")
check.contains(tostring(err), "T_Changing", "traceback names the handler")

-- Methods give back their by-reference parameters after their result.
local x, y = t:Swap(1, 2)
check.eq(x, 2, "by-reference a")
check.eq(y, 1, "by-reference b")
check.eq(t:Add(2), 12, "optional parameter default")

-- Stock events from the framework: AboutBox of the test control fires Click.
local clicks = 0
function T_Click() clicks = clicks + 1 end
t:AboutBox()
check.eq(clicks, 1, "Click")
