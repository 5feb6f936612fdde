-- The drive list's selection and input: Drive and ListIndex with Change once per change, the arrow
-- keys (moved by the control, KeyDown, consumed), Down on the last line, a choice made in the open
-- list, the drop-down at min(count, MaxDrop) lines, the control's own mouse events, typed letters,
-- the line records, and saving and loading back.
local here = arg[0]:match("^(.*/)")
local check = dofile(here .. "support/check.lua")

local f = app.form{name = "Input", width = 5000, height = 3000}
local d = f:add("KVGDRL.Kv3dDriveCtrl.1", "Drives", {left = 0, top = 0, width = 3000, height = 300})
f:show()
local log = {}
for _, e in ipairs{"Click", "Change", "DropDown", "CloseUp", "KeyDown", "KeyUp", "MouseDown", "MouseUp", "DblClick"} do
  _G["Drives_" .. e] = function(...)
    local args, name = {...}, e
    if e == "MouseDown" or e == "MouseUp" then name = e .. "(" .. args[1] .. "," .. args[2] .. ")" end
    log[#log + 1] = name
  end
end
local function taken()
  local s = table.concat(log, " ")
  log = {}
  return s
end
local ITEM = d.Height / 15 / d.ListCount

-- Drive: set once fires Change, again nothing; "" and a letter not listed raise 380.
check.eq(d.Drive, "c:\\", "the current drive")
d.Drive = "D"
check.eq(d.Drive, "d:\\", "the letter is found whatever its case")
check.eq(taken(), "Change", "Change once")
d.Drive = "d:\\somewhere"
check.eq(taken(), "", "the same drive again: nothing")
check.errorNumber(function() d.Drive = "" end, 380, "Drive empty")
check.errorNumber(function() d.Drive = "q" end, 380, "a letter not listed")
check.eq(d.Drive, "d:\\", "a refused Drive changes nothing")
d.ListIndex = 1
check.eq(taken(), "", "ListIndex to the selected line: nothing")
check.errorNumber(function() d.ListIndex = 2 end, 381, "ListIndex = ListCount names no line")

-- Arrows: the control moves the selection itself; Change comes with the key's release.
app.focus(d)
d.ListIndex = 0
taken()
app.key(d, "press", 0x28) -- Down
check.eq(d.ListIndex, 1, "Down moves one line")
check.eq(taken(), "KeyDown KeyUp Change", "KeyDown, then Change once the key is up")
app.key(d, "press", 0x28)
check.eq(d.ListIndex, 1, "Down on the last line leaves it selected")
check.eq(taken(), "KeyDown KeyUp", "nothing changed")
app.key(d, "press", 0x27) -- Right
check.eq(d.ListIndex, 1, "Right changes nothing")
app.key(d, "press", 0x26) -- Up
check.eq(d.ListIndex, 0, "Up moves one line")
taken()

-- Typed letters reach the combo box, which selects the line they begin: Click, then Change.
app.char(d, "d")
check.eq(d.ListIndex, 1, "typing d selects the d: line")
check.eq(taken(), "Click Change", "the combo box's notification: Click, then Change")

-- The drop-down: min(count, MaxDrop) lines of the common item height inside its border.
local function dropDownHeight()
  for _, w in ipairs(app.windows()) do
    if w.class == "ComboLBox" then return w.height end
  end
end
for _, case in ipairs{{8, 8}, {3, 3}, {20, 12}} do
  d.MaxDrop = case[1] -- re-creates the window: two drive lines again
  for i = 1, 10 do d:AddItem("extra " .. i) end
  check.eq(d.ListCount, 12, "ten lines added")
  app.focus(d)
  app.key(d, "press", 0x73) -- F4 opens
  check.eq(dropDownHeight(), case[2] * ITEM + 2, "MaxDrop " .. case[1] .. ": the drop-down's lines")
  app.key(d, "press", 0x1B) -- Escape closes
  check.eq(dropDownHeight(), nil, "closed")
end
taken()

-- A line chosen in the open list: Change when it closes, not while it is open.
d.ListIndex = 0
taken()
app.key(d, "press", 0x73)
app.key(d, "press", 0x28)
check.eq(d.ListIndex, 1, "Down in the open list")
check.eq(taken(), "KeyDown DropDown KeyUp KeyDown KeyUp", "F4 opens, Down moves: no Change while open")
app.key(d, "press", 0x0D)
check.eq(taken(), "KeyDown CloseUp Change KeyUp", "Enter closes the list and the choice is reported")

-- The control's own mouse events: Button 1 left, 2 otherwise; Shift 1 with the shift key.
app.mouse(d, "click", 20, 5, "right")
check.eq(taken(), "MouseDown(2,0) MouseUp(2,0)", "right button")
app.mouse(d, "click", 20, 5, "right", 1)
check.eq(taken(), "KeyDown MouseDown(2,1) MouseUp(2,1) KeyUp", "with Shift held")
app.mouse(d, "click", 20, 5, "left")
check.eq(taken():match("^MouseDown%(1,0%) DropDown MouseUp%(1,0%)") ~= nil, true, "a left click opens the list")
app.key(d, "press", 0x1B)
taken()

-- Line records: user value, text colour, pictures; index errors raise 381, RemoveItem checks first.
d:set("ListData", 2, 77)
check.eq(d:get("ListData", 2), 77, "ListData kept")
d:set("ListTextColor", 2, 0x80000012)
check.eq(d:get("ListTextColor", 2), 0, "ListTextColor holds the translated colour")
check.errorNumber(function() return d:get("ListData", d.ListCount) end, 381, "ListData past the end")
check.errorNumber(function() d:RemoveItem() end, 380, "RemoveItem without an index")
check.errorNumber(function() d:RemoveItem(d.ListCount + 1) end, 380, "RemoveItem past ListCount")
check.errorNumber(function() d:RemoveItem(d.ListCount) end, 381, "RemoveItem of ListCount names no line")
local n = d.ListCount
d:RemoveItem(2)
check.eq(d.ListCount, n - 1, "one line removed")
check.eq(d:get("ListData", 2), 0, "the next line moved up with its own record")
d:set("List", 2, "replaced")
check.eq(d.LastReplaced, 2, "LastReplaced")
check.eq(d:AddItem("first", 0), 0, "AddItem at 0 returns its index")
check.eq(d.LastAdded, 0, "LastAdded")
check.eq(d:get("List", 3), "replaced", "the lines after it moved down")
d.FoundIndex = -1
d.FindString = "D:"
check.eq(d.FoundIndex, 2, "FindString finds the first line beginning with the text")
d.FindInstr = "EXTRA 1"
check.eq(d:get("List", d.FoundIndex):sub(1, 7), "extra 1", "FindInstr ignores case")
local found = d.FoundIndex
d.FindInstr = "first"
check.eq(d.FoundIndex, 0, "FindInstr wraps to the top")
d.FindInstr = "nowhere"
check.eq(d.FoundIndex, -1, "not found")
check.eq(found > 0, true, "found after the start")
d:Refresh()
check.eq(d.ListCount, 2, "Refresh makes the window again and refills")

-- Saving and loading back: every property in its order, Enabled once, the window disabled.
local set = {
  BevelStyleInner = 2, BevelSizeInner = 1, BorderStyle = 2, BorderColor = 0x000000FF, Case = 1, DividerStyle = 3,
  FillColor = 0x00E0FFFF, FontStyle = 1, LightColor = 0x00F0F0F0, PictureHeight = 12, PictureWidth = 20,
  ShadowColor = 0x00404040, WallPaper = 2, TextColor = 0x00102030, MaxDrop = 5, DefaultPics = false,
  DriveRemovable = false, HighColor = 0x0000FFFF, SelectedColor = 0x00800080, Transparent = true,
  TransparentColor = 0x00FF00FF, DriveCDRom = false, MousePointer = 2, Enabled = false,
}
for name, v in pairs(set) do d[name] = v end
local path = check.scratch("drives.frm")
f:save(path)
local text = io.open(path):read("a")
local _, enabledLines = text:gsub("\n%s*Enabled%s*=", "")
check.eq(enabledLines, 1, "one Enabled line")
local order = {"BevelStyleInner", "BevelSizeInner", "BorderStyle", "BorderColor", "Case", "DividerStyle",
               "FillColor", "FontStyle", "LightColor", "PictureHeight", "PictureWidth", "ShadowColor", "WallPaper",
               "TextColor", "MaxDrop", "DefaultPics", "DriveRemovable", "HighColor", "SelectedColor",
               "Transparent", "TransparentColor", "DriveCDRom", "MousePointer", "Enabled"}
local last = 0
for _, name in ipairs(order) do
  local at = text:find("\n%s*" .. name .. "%s*=")
  check.eq(at ~= nil and at > last, true, name .. " saved in its place")
  last = at
end
f:close()
local g = app.load(path)
local e = g:find("Drives")
for name, v in pairs(set) do check.eq(e[name], v, "loaded " .. name) end
check.eq(e.ListCount, 2, "the loaded control is filled")
check.eq(e:get("List", 0), e:get("List", 0):lower(), "Case 1 applies to the loaded lines")
check.eq(e:get("List", 1), "d: []", "the RAM disk")
g:close()
