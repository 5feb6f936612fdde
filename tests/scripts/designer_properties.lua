-- The designer's property window and property pages, worked as a person works them: text typed and
-- Enter, drop-downs, the colour, font and open dialogs answered through app.onDialog, a refused value
-- (its error shown, the old value kept), the tabbed pages with OK and Apply, undo of grid changes,
-- and the grid's pixels.
local here = arg[0]:match("^(.*/)")
local check = dofile(here .. "support/check.lua")
local pictures = dofile(here .. "support/pictures.lua")
local CLOCK = "KVCL200.KvClockCtrl.1"

local f = app.form{name = "Props", width = 7200, height = 4800}
local d = app.designer(f)
check.eq(d:draw(CLOCK, 120, 120, 2520, 1320), "KvClock1", "a clock to work on")
local clock = f:find("KvClock1")

-- Every box and dialog goes through one handler; each step says how to answer.
local boxes, answer = {}, nil
app.onDialog(function(title, text, buttons, fields)
  boxes[#boxes + 1] = {title = title, text = text, fields = fields}
  if answer then return answer(title, text, buttons, fields) end
  return "OK"
end)
local function lastBox() return boxes[#boxes] end

local hwnd = d:propertyWindow("KvClock1")
check.eq(hwnd > 0, true, "the property window exists")
local function gridRow(name)
  for _, r in ipairs((d:gridRows())) do
    if r.name == name then return r end
  end
end
local rows = d:gridRows()
check.eq(rows[1].name .. " " .. rows[2].name .. " " .. rows[3].name, "(About) (Custom) Name",
         "the about and pages rows first, then the extender's")
check.eq(gridRow("Left").value, "120", "Left in twips")
check.eq(gridRow("AlarmHour").editor, "text", "a number is typed")
check.eq(gridRow("Style").editor, "choice", "an enumeration drops down")
check.eq(gridRow("BackColor").editor, "color", "a colour has the colour editor")
check.eq(gridRow("Font").editor .. "|" .. gridRow("Font").value, "font|", "the stock Font: the font dialog, no display string")
check.eq(gridRow("PictureAClock").value, "(None)", "no picture yet")

-- Text: a refused value shows the control's error and the old value stays; a good one is taken and undoable.
check.eq(d:gridSet("AlarmHour", "99"), false, "an alarm hour of 99 is refused")
local _, expected = d:set("KvClock1", "AlarmHour", "99")
check.eq(lastBox().text, expected, "the box shows the control's own error")
check.eq(clock.AlarmHour, -1, "the old value stays")
check.eq(gridRow("AlarmHour").value, "-1", "and is what the grid shows")
check.eq(d:gridSet("AlarmHour", "7"), true, "a valid hour")
check.eq(clock.AlarmHour, 7, "reaches the control")
d:undo()
check.eq(clock.AlarmHour, -1, "a grid change is one undo step")
d:redo()
check.eq(gridRow("AlarmHour").value, "7", "and redone, the grid follows")
check.eq(d:gridSet("Top", "480"), true, "placement through the grid")
check.eq(clock.Top, 480, "moves the control")
check.eq(d:gridSet("Top", "low"), false, "a placement must be a number")
check.eq(clock.Top, 480, "and stays")

-- Drop-downs: a Boolean's two values, an enumeration's constants with their help strings.
check.eq(table.concat(d:gridLines("BestFit"), ","), "True,False", "a Boolean offers True and False")
local before = gridRow("BestFit").value
local other = before == "True" and "False" or "True"
check.eq(d:gridChoose("BestFit", other), true, "the other value chosen")
check.eq(gridRow("BestFit").value, other, "and shown")
local styles = d:gridLines("Style")
check.eq(#styles > 1, true, "the enumeration's values")
check.eq(d:gridChoose("Style", styles[2]), true, "its second constant")
check.eq(clock.Style, tonumber(styles[2]:match("^(-?%d+)")), "sets its value")
check.eq(d:gridChoose("Style", "42 - nothing"), false, "a line the list does not hold")

-- Colours: a system colour from the list, a typed value, and the colour dialog.
check.eq(d:gridChoose("BackColor", "Window Background (&H80000005&)"), true, "a system colour")
check.eq(gridRow("BackColor").value, "&H80000005&", "shown as the system colour")
check.eq(d:gridSet("BackColor", "&HFF00&"), true, "typed in hexadecimal")
check.eq(clock.BackColor, 0xFF00, "green")
check.eq(d:gridSet("BackColor", "greenish"), false, "not a colour")
check.eq(gridRow("BackColor").value, "&H0000FF00&", "the colour stays")
answer = function(title) if title == "Color" then return "OK", {Red = "255", Green = "0", Blue = "128"} end return "OK" end
check.eq(d:gridChoose("BackColor", "Palette..."), true, "the colour dialog")
check.eq(lastBox().title, "Color", "was shown")
check.eq(lastBox().fields.Green, "255", "starting from the colour shown")
check.eq(gridRow("BackColor").value, "&H008000FF&", "and its colour taken")
answer = function(title) if title == "Color" then return "OK", {Red = "300"} end return "OK" end
check.eq(d:gridChoose("BackColor", "Palette..."), false, "a channel over 255")
check.eq(boxes[#boxes - 1].title, "Color", "refused inside the dialog, which then ends as Cancel")
check.eq(gridRow("BackColor").value, "&H008000FF&", "nothing changed")
d:undo()
check.eq(gridRow("BackColor").value, "&H0000FF00&", "colours undo too")

-- Fonts: the font dialog sets a new font; undo brings the old one back.
answer = function(title) if title == "Font" then return "OK", {Font = "DejaVu Serif", Size = "12", Style = 2} end return "OK" end
check.eq(d:gridPress("Font"), true, "the font dialog")
check.eq(lastBox().fields.Size, "8.25", "starting from the control's font")
check.eq(clock.Font.Name .. " " .. string.format("%g", clock.Font.Size) .. " " .. tostring(clock.Font.Bold), "DejaVu Serif 12 true", "the chosen font")
d:undo()
check.eq(clock.Font.Name .. " " .. tostring(clock.Font.Bold), "DejaVu Sans false", "undone")
answer = function(title) if title == "Font" then return "OK", {Size = "huge"} end return "OK" end
check.eq(d:gridPress("Font"), false, "a size that is not a number is refused")

-- Pictures: the open dialog; an unreadable file shows why; Delete clears.
local bmp = check.scratch("face.bmp")
pictures.bmp(bmp, 2, 2, 0x0000FF)
answer = function(title) if title == "Load Picture" then return "OK", {Name = bmp} end return "OK" end
check.eq(d:gridPress("PictureAClock"), true, "a bitmap through the open dialog")
check.eq(gridRow("PictureAClock").value, "(Bitmap)", "shown by its type")
local junk = check.scratch("junk.png")
io.open(junk, "wb"):write("not a picture"):close()
answer = function(title) if title == "Load Picture" then return "OK", {Name = junk} end return "OK" end
check.eq(d:gridPress("PictureAClock"), false, "a file that is no picture")
check.contains(lastBox().text, "junk.png", "the box names the file")
check.eq(gridRow("PictureAClock").value, "(Bitmap)", "the picture stays")
check.eq(d:gridClear("PictureAClock"), true, "Delete clears a picture")
check.eq(gridRow("PictureAClock").value, "(None)", "gone")
answer = nil

-- The pages: one tab per declared page, fields by property name, OK and Apply through the designer.
check.eq(table.concat(d:pageCaptions("KvClock1"), ","), "General,Hour,Minute,Second", "the clock's pages")
local seen
answer = function(title, text, buttons, fields)
  if title == "KvClock1 Properties" then
    seen = {buttons = table.concat(buttons, ","), alarm = fields.AlarmHour, scale = fields.ScaleMode, top = fields.HourTop}
    return "OK", {AlarmHour = "5", AlarmMinute = "30"}
  end
  return "OK"
end
check.eq(d:gridPress("(Custom)"), true, "(Custom) opens the pages, OK applies")
check.eq(seen.buttons, "About...,OK,Cancel,Apply", "the page's About button, then OK, Cancel and Apply")
check.eq(seen.alarm, "7", "fields show the control's values")
check.eq(seen.top ~= nil, true, "the other tabs' fields are in the dialog too")
check.eq(clock.AlarmHour * 100 + clock.AlarmMinute, 530, "both fields applied")
check.eq(gridRow("AlarmHour").value, "5", "the grid follows the pages")
d:undo()
check.eq(clock.AlarmMinute ~= 30, true, "each applied field is an undo step")
d:undo()
check.eq(clock.AlarmHour, 7, "back to before the pages")

answer = function(title, text)
  if title == "KvClock1 Properties" then return "OK", {AlarmHour = "25", AlarmSecond = "9"} end
  return "OK"
end
local count = #boxes
check.eq(d:pages("KvClock1"), false, "a refused field: nothing applied, the dialog ended as Cancel")
check.eq(boxes[count + 2].title, "KvClock1 Properties", "the control's error in a box of the dialog")
check.eq(clock.AlarmHour, 7, "the old value stays")

answer = function(title) if title == "KvClock1 Properties" then return "Apply", {AlarmSecond = "9"} end return "OK" end
check.eq(d:pages("KvClock1"), true, "Apply sets, and stays applied after the dialog ends")
check.eq(clock.AlarmSecond, 9, "applied")
answer = function(title) if title == "KvClock1 Properties" then return "Cancel", {AlarmSecond = "11"} end return "OK" end
check.eq(d:pages("KvClock1"), false, "Cancel applies nothing")
check.eq(clock.AlarmSecond, 9, "unchanged")

-- (About): the control's about box, modal over the grid.
answer = nil
local n = #boxes
check.eq(d:gridPress("(About)"), false, "the about box changes nothing")
check.eq(#boxes > n, true, "but was shown")

-- Pixels: the selected row's name in the highlight colour, grid lines in button face, values on white.
d:propertyWindow("KvClock1")
local _, split = d:gridRows()
local r = gridRow("Name")
d:gridChoose("Visible", "True")   -- selects a row below Name
local vis = gridRow("Visible")
local edge = 2                    -- the client edge around the grid
local px = function(x, y) return app.windowPixel(hwnd, edge + x, edge + y) end
check.eq(px(1, vis.top + 1), 0x800000, "the selected row's name cell is highlighted")
check.eq(px(1, r.top + 1), 0xFFFFFF, "other names on white")
check.eq(px(split, r.top + 2), 0xC0C0C0, "the column line")
check.eq(px(1, r.top + r.height - 1), 0xC0C0C0, "the line under a row")
check.eq(px(split + 4, gridRow("Tag").top + 3), 0xFFFFFF, "an empty value on white")

-- A page that is the control's own window: the language design control's page sits on its tab, its
-- items answer with the frame's, and OK has it write the slots back.
local g = app.form{name = "Loc"}
g:add("QTESTCTL.TestCtlCtrl.1", "T")
local Z = g:add("ZBLANG.ZbLang2Ctrl.1", "Z")
Z:set("LangControl", 0, "T")
Z:set("LangProperty", 0, "Caption")
Z:set("LangRC", 0, 1)
local dz = app.designer(g)
check.eq(table.concat(dz:pageCaptions("Z"), ","), "Language Design", "its one page")
local langFields
answer = function(title, text, buttons, fields)
  if title == "Z Properties" then
    langFields = fields
    return "OK", {["Localized Controls"] = 0, Resource = "4"}
  end
  return "OK"
end
check.eq(dz:pages("Z"), true, "OK writes the page back")
check.eq(langFields and langFields["Localized Controls"], 0, "the page's own items are in the frame's answer, on its first line")
check.eq(Z:get("LangRC", 0), 4, "the slot's string number came from the page")
check.eq(Z:get("LangControl", 0), "T", "and the rest of the slot stays")
answer = function(title) if title == "Z Properties" then return "Cancel", {["Localized Controls"] = 0, Resource = "9"} end return "OK" end
check.eq(dz:pages("Z"), false, "Cancel writes nothing")
check.eq(Z:get("LangRC", 0), 4, "unchanged")
answer = nil

-- Real input: a click on a row's name opens its editor, a click on the value gives it the focus,
-- typing and Enter set the value, Escape puts the old one back without a box, Down moves the row.
d:propertyWindow("KvClock1")
local _, nameWidth = d:gridRows()
local tag = gridRow("Tag")
d:gridMouse("click", 4, tag.top + 4)
d:gridMouse("click", nameWidth + 6, tag.top + 4)
d:gridType("hello")
d:gridKey(0x0D)   -- Enter
check.eq(clock.Tag, "hello", "Enter set what was typed")
d:gridType("bye")
d:gridKey(0x0D)
check.eq(clock.Tag, "bye", "the editor keeps the focus after Enter, its text selected")
d:gridType("!")
d:gridKey(0x1B)   -- Escape
check.eq(clock.Tag, "bye", "Escape sets nothing")
local counted = #boxes
d:gridKey(0x0D)
check.eq(#boxes, counted, "Escape restored the text without a box")
check.eq(gridRow("Tag").value, "bye", "the value stays")
d:gridMouse("click", 4, gridRow("Left").top + 4)
d:gridMouse("click", nameWidth + 6, gridRow("Left").top + 4)
d:gridKey(0x28)   -- Down in the editor: on to Top, still typing, its text selected
d:gridType("x")
d:gridKey(0x0D)
check.eq(#boxes, counted + 1, "a refused value typed and entered shows its error")
check.eq(tonumber(gridRow("Top").value), clock.Top, "the old value stays")

-- A control deleted while its row's editor holds typed text: the text goes with it, quietly.
local gone = d:draw(CLOCK, 3000, 3000)
d:propertyWindow(gone)
d:gridMouse("click", 4, gridRow("Tag").top + 4)
d:gridMouse("click", nameWidth + 6, gridRow("Tag").top + 4)
d:gridType("unsaved")
d:select{gone}
d:key("Delete")
local boxesBefore = #boxes
check.eq(pcall(d.propertyWindow, d, ""), true, "showing nothing after the delete raises nothing")
check.eq(d:gridRows()[1].name .. " " .. d:gridRows()[1].value, "Name Props", "and shows the form's own rows")
check.eq(#boxes, boxesBefore, "and no box")

-- Pages that are property-page classes of their own (the file list's three) still make one dialog,
-- each page's fields in it and applied.
local flName = d:draw("KVFL200.KvFileListCtrl.1", 240, 2400)
local flFields
answer = function(title, text, buttons, fields)
  if title == flName .. " Properties" then
    flFields = fields
    return "OK", {Pattern = "*.txt", BevelSizeInner = "3"}
  end
  return "OK"
end
check.eq(d:pages(flName), true, "the file list's pages, OK")
check.eq(flFields and flFields.Title ~= nil and flFields.Pattern ~= nil and flFields.BevelSizeInner ~= nil, true,
         "the General, File and Bevel and Border pages' fields")
local fl = f:find(flName)
check.eq(fl.Pattern, "*.txt", "the File page applied")
check.eq(fl.BevelSizeInner, 3, "the Bevel and Border page applied")
answer = nil

-- Every class of the toolbox: its rows show and its pages open (and cancel) without a fault.
local all = app.form{name = "All", width = 12000, height = 9000}
local da = app.designer(all)
local opened, tabs = 0, 0
answer = function(title, text, buttons, fields)
  if title:match(" Properties$") then
    opened = opened + 1
    return "Cancel", {}
  end
  return "OK"
end
for i, tool in ipairs(da:toolbox()) do
  local name = da:draw(tool.progId, 120 + (i % 8) * 1440, 120 + (i // 8) * 1200)
  da:propertyWindow(name)
  local shown = da:gridRows()
  check.eq(shown[#shown] ~= nil and #shown >= 8, true, tool.typeName .. ": its rows")
  if #da:pageCaptions(name) > 0 then
    tabs = tabs + 1
    check.eq(da:pages(name), false, tool.typeName .. ": its pages, cancelled")
  end
end
check.eq(opened, tabs, "each class with pages showed them")
check.eq(tabs >= 15, true, "the suite's controls declare pages")
answer = nil
app.onDialog(nil)
