-- Errors raised by controls are Lua error values; bad names, identifiers and form files say what was
-- wrong and where.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")

local f = app.form{name = "Err"}
local t = f:add("QTESTCTL.TestCtlCtrl.1", "T")

local e = check.errorNumber(function() t.Hour = 24 end, 380, "range check")
check.eq(e.description, "Invalid property value", "description")
check.eq(e.scode, 0x800A017C, "scode")
check.eq(tostring(e), "Error 380: Invalid property value", "tostring")
check.eq(t.Hour, -1, "the old value stays")

check.errorNumber(function() t.Count = 3 end, 383, "read-only property")
check.errorNumber(function() return t.Secret end, 394, "write-only property")
check.errorNumber(function() return t:get("Item", 10) end, 381, "subscript")
check.errorNumber(function() t.Hour = "soon" end, 13, "type mismatch")
check.errorNumber(function() t.Hour = {} end, 13, "a table is no value")
check.errorNumber(function() t.Style = 9 end, 380, "outside the enumeration")
local missing = check.errorNumber(function() return t.Minute end, 438, "unknown property")
check.contains(missing.description, "Minute", "the missing name is named")
check.errorNumber(function() t.Minute = 1 end, 438, "unknown property set")

local unknown = check.errorNumber(function() f:add("NOSUCH.ThingCtrl.1", "X") end, 429, "unknown identifier")
check.contains(unknown.description, "NOSUCH.ThingCtrl.1", "the identifier is named")
check.errorNumber(function() app.createObject("NOSUCH.Other.1") end, 429, "createObject")
check.errorNumber(function() f:add("QTESTCTL.TestCtlCtrl.1", "T") end, 429, "name used twice")
check.errorNumber(function() f:add("QTESTCTL.TestCtlCtrl.1", "9bad") end, 429, "bad name")
check.errorNumber(function() f:add("QTESTCTL.TestCtlCtrl.1", "Neg", {width = -1}) end, 429, "negative width")
check.errorNumber(function() f:add("QTESTCTL.TestCtlCtrl.1", "Far", {left = 0/0}) end, 429, "NaN placement")

-- A removed control's extender is gone; its own members still answer.
f:remove(t)
check.eq(f:find("T"), nil, "removed")
check.errorNumber(function() return t.Left end, 91, "extender of a removed control")

-- Form files: one message naming file and line, and nothing loaded.
local function write(name, text)
  local path = check.scratch(name)
  local h = io.open(path, "w")
  h:write(text)
  h:close()
  return path
end
Before = "unchanged"
local cases = {
  {"VERSION 1.00\nBegin Quillon.Form Bad\n   Begin QTESTCTL.TestCtlCtrl.1 X\n      Hourz = 3\n   End\nEnd\n", ":4:", "Hourz"},
  {"VERSION 1.00\nBegin Quillon.Form Bad\n   Begin NOSUCH.ThingCtrl.1 X\n   End\nEnd\n", ":3:", "NOSUCH.ThingCtrl.1"},
  {"VERSION 1.00\nBegin Quillon.Form Bad\n   Caption = \"open\nEnd\n", ":3:", "not closed"},
  {"VERSION 1.00\nBegin Quillon.Form Bad\n   Begin QTESTCTL.TestCtlCtrl.1 Before\n   End\n   Colour = 5\nEnd\n", ":5:", "Colour"},
  {"VERSION 1.00\nBegin Quillon.Form Bad\n   Begin QTESTCTL.TestCtlCtrl.1 X\n      Begin QTESTCTL.TestCtlCtrl.1 Y\n      End\n   End\nEnd\n", ":4:", "cannot contain"},
}
for i, c in ipairs(cases) do
  local path = write("bad" .. i .. ".frm", c[1])
  local err = check.fails(function() app.load(path) end, "bad form " .. i)
  check.contains(tostring(err), path .. c[2], "file and line")
  check.contains(tostring(err), c[3], "what was wrong")
end
check.eq(Bad, nil, "a failed load sets no globals")
check.eq(Before, "unchanged", "a failed load sets no control globals")

-- An error in code-behind arrives with its traceback.
local path = write("code.frm", "VERSION 1.00\nBegin Quillon.Form Coded\nEnd\n")
write("code.lua", "local function inner() error('code-behind failed') end\ninner()\n")
local err = check.fails(function() app.load(path) end, "code-behind error")
check.contains(tostring(err), "code-behind failed", "message")
