-- What controls ask of their container: the host file service with small file numbers, the
-- enumeration of the form's objects and the control-enumeration interface, modal dialogs that never
-- hang, and the virtual clock.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")

local f = app.form{name = "S", width = 6000, height = 4000}
local a = f:add("QHOSTCTL.HostCtlCtrl.1", "A")
local arr0 = f:add("QTESTCTL.TestCtlCtrl.1", "Arr", {index = 0})
local arr4 = f:add("QTESTCTL.TestCtlCtrl.1", "Arr", {index = 4})
check.eq(a.Keys, "A,Arr(0),Arr(4)", "object enumeration keys")
check.eq(a.Neighbours, "Arr(0),Arr(4)", "siblings")
check.eq(a.Parent, f, "Parent is the form")

-- Controls inside a container control: enumerated as contained, and saved and loaded inside it.
local box = f:add("QHOSTCTL.HostCtlCtrl.1", "Box", {left = 2000, width = 3000, height = 2000})
box.BackColor = 0x00FFEEDD
local inner = f:add("QHOSTCTL.HostCtlCtrl.1", "Inner", {left = 150, top = 150, container = box})
check.eq(box.Contained, "Inner", "contained controls")
check.eq(inner.Neighbours, "", "alone in its container")
check.eq(inner.ContainerColor, 0x00FFEEDD, "its container's back colour")
check.eq(inner.Parent, box, "Parent of a contained control is its container")
check.eq(a.Neighbours, "Arr(0),Arr(4),Box", "the inner control is no sibling of the outer ones")
check.errorNumber(function() f:add("QHOSTCTL.HostCtlCtrl.1", "No", {container = arr0}) end, 5, "not a container")
local nested = check.scratch("nested.frm")
f:save(nested)
local g = app.load(nested)
check.eq(Box.Contained, "Inner", "nesting survives a save and a load")
check.eq(Inner.ContainerColor, 0x00FFEEDD, "and the loaded inner control sees its container")
g:close()

-- File numbers for files opened in binary mode; the control reads and writes at their position.
local path = check.scratch("data.bin")
local out = io.open(path, "wb")
local n = app.fileNumber(out)
check.eq(n, 1, "first binary file gets number 1")
out:write("head")
a.Typed = "hello"
a.SaveTo = n
out:write("tail")
out:close()
local whole = io.open(path, "rb")
check.eq(whole:read("a"), "head\5\0hellotail", "written at the current position")
whole:close()
check.eq(app.fileNumber(io.open(path, "r")), nil, "text-mode files get no number")
local inp = io.open(path, "rb")
check.eq(app.fileNumber(inp), 1, "the number of a closed file is reused")
inp:read(4)
a.Typed = ""
a.LoadFrom = app.fileNumber(inp)
check.eq(a.Typed, "hello", "read back")
check.errorNumber(function() a.LoadFrom = app.fileNumber(inp) end, 62, "reading past the end")
inp:close()
check.errorNumber(function() a.LoadFrom = 1 end, 52, "a closed file number")

-- Modal dialogs: answered by the handler, or at once by default when headless.
local asked
app.onDialog(function(title, text, buttons)
  asked = title .. "|" .. text .. "|" .. table.concat(buttons, ",")
  return "No"
end)
check.eq(app.msgBox("Save changes?", "Editor", 3), "No", "handler's answer")
check.eq(asked, "Editor|Save changes?|Yes,No,Cancel", "handler saw title, text and buttons")
app.onDialog(function() return "Maybe" end)
check.eq(app.msgBox("Go?", "Q", 1), "Cancel", "an answer that is no button gives the default")
app.onDialog(nil)
check.eq(app.msgBox("Sure?", "Q", 4), "No", "no handler: No")
check.eq(app.msgBox("Done", "Q"), "OK", "no handler: OK")

-- A control's own modal dialog (the about box) goes through the same handler, and the form takes no
-- input while it is up.
local clock = f:add("KVCL200.KvClockCtrl.1", "Clock1", {top = 2500})
local during
app.onDialog(function(title, text, buttons)
  during = {title, f.Enabled}
  return "OK"
end)
clock:AboutBox()
check.contains(during[1], "About", "the about box asked the handler")
check.eq(during[2], false, "the form is disabled while the dialog is up")
check.eq(f.Enabled, true, "and enabled again afterwards")
app.onDialog(nil)

-- The virtual clock.
check.eq(app.headless, true, "headless")
local t0 = app.tickCount()
app.advance(250)
check.eq(app.tickCount() - t0, 250, "tick count follows virtual time")
app.setTime{hour = 13, min = 5}
local now = app.time()
check.eq(("%d-%02d-%02d %02d:%02d:%02d"):format(now.year, now.month, now.day, now.hour, now.min, now.sec),
         "2000-01-01 13:05:00", "missing fields default to 2000-01-01")
local ticks = app.tickCount()
app.setTime{year = 2023, month = 12, day = 31, hour = 23, min = 59, sec = 59}
check.eq(app.tickCount(), ticks, "setting the wall clock does not move the tick count")
app.advance(1000)
now = app.time()
check.eq(("%d-%02d-%02d %02d:%02d:%02d"):format(now.year, now.month, now.day, now.hour, now.min, now.sec),
         "2024-01-01 00:00:00", "the wall clock runs on")
check.errorNumber(function() app.setTime{year = 2023, month = 2, day = 29} end, 380, "no such date")
check.errorNumber(function() app.setTime{month = 13} end, 380, "no month 13")
