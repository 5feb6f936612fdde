-- The form itself in the designer: its own rows (Name and what its file keeps), set, refused, undone
-- and redone; its size by its handle as one step; a control array made through Name and Index; the
-- file saved, loaded back and run.
local check = dofile(arg[0]:match("^(.*/)") .. "support/check.lua")
local CLOCK = "KVCL200.KvClockCtrl.1"
local CTRL = 2

local function write(path, text)
  local h = assert(io.open(path, "w"))
  h:write(text)
  h:close()
end

local function read(path)
  local h = io.open(path, "rb")
  if not h then return nil end
  local t = h:read("a")
  h:close()
  return t
end

local function rows(d, name)
  local out, order = {}, {}
  for _, r in ipairs(d:properties(name)) do
    out[r.name] = r.value
    order[#order + 1] = r.name
  end
  return out, table.concat(order, " ")
end

local function size(f) return string.format("%g %g", f.ClientWidth, f.ClientHeight) end

local function names(d)
  local out = {}
  for _, it in ipairs(d:items()) do out[#out + 1] = it.name end
  return table.concat(out, " ")
end

local path, code, mark = check.scratch("built.frm"), check.scratch("built.lua"), check.scratch("built.mark")
os.remove(path)
os.remove(code)
os.remove(mark)
-- Boxes are answered OK; the font dialog with `fontAnswer`'s fields.
local fontAnswer
app.onDialog(function(title)
  if title == "Font" and fontAnswer then return "OK", fontAnswer end
  return "OK"
end)

local w = app.designWindow(path)
local d, win = w:designer(), w:windows()
local form = d:form()

-- Nothing selected: the form's rows, named after its file.
local r, order = rows(d, "")
check.eq(order, "Name Caption ClientWidth ClientHeight BackColor ForeColor Font WindowState", "the form's rows")
check.eq(r.Name, "built", "a new form is named after its file")
check.eq(r.ClientWidth .. " " .. r.ClientHeight, "4800 3600", "its default size")
check.eq(r.BackColor, "&H8000000F&", "its colour as the grid shows it")

-- Refused values keep the old one and say why.
for _, case in ipairs({
  {"ClientWidth", "0", "Invalid property value"},
  {"ClientHeight", "tall", "Type mismatch"},
  {"BackColor", "&HXYZ&", "Type mismatch"},
  {"WindowState", "3", "Invalid property value"},
  {"Name", "9lives", "not a valid form name"},
  {"Visible", "False", "doesn't support"},
}) do
  local ok, why = d:set("", case[1], case[2])
  check.eq(ok, false, case[1] .. " = " .. case[2] .. " is refused")
  check.contains(why, case[3], case[1] .. "'s reason")
end
check.eq(rows(d, "").ClientWidth, "4800", "the width stayed")
check.eq(d:modified(), false, "refusals change nothing")

-- The property window shows the form's rows while nothing is selected and sets them: each one a
-- step of the one history, undone and redone with the window's keys.
local function gridValue(name)
  for _, g in ipairs(d:gridRows()) do
    if g.name == name then return g.value end
  end
end
local listed = {}
for _, g in ipairs(d:gridRows()) do listed[#listed + 1] = g.name end
check.eq(table.concat(listed, " "), order, "the grid lists the form's rows")
check.eq(d:gridSet("ClientWidth", "0"), false, "a width of 0 is refused in the grid")
check.eq(gridValue("ClientWidth"), "4800", "the grid shows the old width")
check.eq(d:gridSet("Caption", "Built by hand"), true, "Caption through the grid")
check.eq(d:gridSet("ClientWidth", "6000"), true, "ClientWidth through the grid")
check.eq(d:set("", "BackColor", "&H00C0FFC0&"), true, "BackColor")
check.eq(form.Caption .. " " .. size(form), "Built by hand 6000 3600", "the form took them")
app.key(win.form, "press", "Z", CTRL)
app.key(win.form, "press", "Z", CTRL)
check.eq(size(form), "4800 3600", "undo puts the width back")
check.eq(gridValue("ClientWidth"), "4800", "and the grid shows it")
check.eq(rows(d, "").BackColor, "&H8000000F&", "and the colour before it")
app.key(win.form, "press", "Z", CTRL)
check.eq(form.Caption .. "|" .. gridValue("Caption"), "built|built", "and the caption")
app.key(win.form, "press", "Y", CTRL)
app.key(win.form, "press", "Y", CTRL)
app.key(win.form, "press", "Y", CTRL)
check.eq(gridValue("Caption"), "Built by hand", "redone, as the grid shows")
fontAnswer = {Font = "DejaVu Serif", Size = "12"}
check.eq(d:gridPress("Font"), true, "the form's font from the font dialog")
check.eq(form.Font.Name .. " " .. string.format("%g", form.Font.Size), "DejaVu Serif 12", "the form took it")
check.eq(form.Caption .. " " .. size(form) .. " " .. rows(d, "").BackColor, "Built by hand 6000 3600 &H00C0FFC0&", "redone")

-- A maximised form stays so in the file, however it is sized while designed.
check.eq(d:set("", "WindowState", "2"), true, "WindowState")

-- The form's corner handle sizes it on the grid: one step, width and height together. The form's
-- client area (400 x 240 pixels) sits 8 pixels into the pane in a 2-pixel border; the handle is at
-- its corner.
check.eq(#win.formHandles, 3, "the form has its handles")
app.mouse(win.pane, "move", 412, 252)
check.eq(w:cursor(), "SizeNWSE", "the corner handle is there")
app.mouse(win.pane, "down", 412, 252)
app.mouse(win.pane, "move", 432, 260)
app.mouse(win.pane, "move", 452, 268)
app.mouse(win.pane, "up", 452, 268)
check.eq(size(form), "6600 3840", "sized by the handle")
app.key(win.form, "press", "Z", CTRL)
check.eq(size(form), "6000 3600", "one undo takes both back")
app.key(win.form, "press", "Y", CTRL)
check.eq(size(form), "6600 3840", "and redo does both again")

-- A control array: Index makes an element, Name joins an array; taken indexes are refused.
check.eq(d:draw(CLOCK, 120, 120, 1320, 600), "KvClock1", "a first clock")
check.eq(d:draw(CLOCK, 120, 840, 1320, 1320), "KvClock2", "a second")
check.eq(d:set("KvClock1", "Index", "0"), true, "Index 0")
check.eq(d:set("KvClock1(0)", "Name", "Clocks"), true, "the element renamed keeps its index")
check.eq(d:set("KvClock2", "Index", "0"), true, "another array's element")
local ok, why = d:set("KvClock2(0)", "Name", "Clocks")
check.eq(ok, false, "its index is taken in Clocks")
check.contains(why, "Clocks(0) is already used", "and says so")
d:propertyWindow("KvClock2(0)")
check.eq(d:gridSet("Index", "1"), true, "Index 1 through the grid")
check.eq(gridValue("Name") .. " " .. gridValue("Index"), "KvClock2 1", "the grid follows the element's new key")
check.eq(d:set("KvClock2(1)", "Name", "Clocks"), true, "now it joins Clocks")
check.eq(names(d), "Clocks(0) Clocks(1)", "a two-element array")
r = rows(d, "Clocks(1)")
check.eq(r.Name .. " " .. r.Index, "Clocks 1", "the rows show name and index apart")
check.eq(rows(d, "Clocks(0)").Index, "0", "and the first element's")
d:undo()
check.eq(names(d), "Clocks(0) KvClock2(1)", "undo takes the rename back")
d:redo()
check.eq(names(d), "Clocks(0) Clocks(1)", "redo makes it again")

check.eq(d:draw(CLOCK, 2400, 120), "KvClock1", "a third clock")
check.eq(d:set("KvClock1", "Name", "Clocks"), true, "named as the array")
check.eq(names(d), "Clocks(0) Clocks(1) Clocks(2)", "it joins at the first free index")
for _, case in ipairs({
  {"Index", "1", "Clocks(1) is already used"},
  {"Index", "", "Ambiguous name detected: Clocks"},
  {"Index", "40000", "Invalid property value"},
  {"Index", "-1", "Invalid property value"},
  {"Name", "built", "Ambiguous name detected"},
}) do
  ok, why = d:set("Clocks(2)", case[1], case[2])
  check.eq(ok, false, case[1] .. " = " .. case[2] .. " is refused")
  check.contains(why, case[3], case[1] .. " " .. case[2] .. "'s reason")
end
d:draw(CLOCK, 4800, 120)
ok, why = d:set("KvClock1", "Name", "Clocks")
check.eq(ok, true, "a fourth joins too")
check.eq(d:set("Clocks(3)", "Index", ""), false, "an element leaves the array only under another name")
d:select({"Clocks(2)", "Clocks(3)"})
d:delete()
check.eq(d:form().Caption, "Built by hand", "arranging leaves the form's rows alone")

-- The form's name: not a control's; its code-behind handlers follow it.
ok, why = d:set("", "Name", "Clocks")
check.eq(ok, false, "the form cannot take the array's name")
check.contains(why, "Ambiguous name detected", "and says so")
check.eq(d:set("", "Name", "Built"), true, "the form renamed")
check.eq(d:set("Clocks(1)", "Tag", "second"), true, "the second element's tag")

-- Saved and read back: the file holds the form's rows and the array.
w:command("Save")
local text = read(path)
for _, line in ipairs({
  "Begin Quillon.Form Built\n", 'Caption = "Built by hand"\n', "ClientWidth = 6600\n", "ClientHeight = 3840\n",
  "BackColor = &HC0FFC0&\n", "WindowState = 2\n", "Begin KVCL200.KvClockCtrl.1 Clocks\n", "Index = 0\n", "Index = 1\n",
}) do check.contains(text, line, "the saved file") end
check.contains(text:sub(1, text:find("Begin KVCL200") - 1), 'Name = "DejaVu Serif"', "the form's own font block")
check.eq(w:modified(), false, "saved")

check.eq(w:open(check.scratch("other.frm")), true, "another form")
check.eq(w:open(path), true, "and back")
d = w:designer()
r = rows(d, "")
check.eq(r.Name .. "|" .. r.Caption .. "|" .. r.ClientWidth .. "|" .. r.WindowState, "Built|Built by hand|6600|2", "the form's rows came back")
check.eq(names(d), "Clocks(0) Clocks(1)", "and the array")
check.eq(d:set("Clocks(0)", "Left", "240"), true, "a change")
d:undo()
w:command("Save")
check.eq(read(path), text, "saved again, the same text")

-- Run: the saved form, its array and its renamed Load handler.
write(code, ([[
function Built_Load()
  local h = io.open(%q, "w")
  h:write(Clocks(1).Tag, " ", string.format("%%g", Clocks(0).Left))
  h:close()
end
]]):format(mark))
w:command("Run")
check.eq(w:waitRun(), 0, "the form ran")
check.eq(read(mark), "second 120", "its Load handler saw the array")
w:command("Exit")
