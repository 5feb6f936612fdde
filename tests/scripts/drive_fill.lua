-- The drive list's fill on a machine with C: (/), a tmpfs letter D: (QUILLON_DRIVES) and, for a
-- while, a network letter N: connected through the network control over a private connection table
-- (XDG_CONFIG_HOME) and share (QUILLON_SHARES): line texts per kind, the current drive, kind filters
-- with the control's height, Case, Refresh after the connection goes, and the design-mode height.
local here = arg[0]:match("^(.*/)")
local check = dofile(here .. "support/check.lua")
os.execute("rm -rf '" .. arg[1] .. "/config'; mkdir -p '" .. arg[1] .. "/share'")

local f = app.form{name = "Fill", width = 5000, height = 3000}
local d = f:add("KVGDRL.Kv3dDriveCtrl.1", "Drives", {left = 0, top = 0, width = 3000, height = 300})
local n = f:add("KVNET.KvnetCtrl.1", "Net1", {left = 3500, top = 0, width = 480, height = 480})
f:show()

local function lines()
  local t = {}
  for i = 0, d.ListCount - 1 do t[#t + 1] = d:get("List", i) end
  return table.concat(t, "|")
end
-- The common item height: the font's text height or the 16-pixel picture, whichever is larger, + 2.
local ITEM = d.Height / 15 / d.ListCount

-- C: is the root's disk, with whatever label its device has; the tmpfs has none.
local C = d:get("List", 0)
check.eq(C:match("^c: %[.*%]$") ~= nil, true, "a fixed disk with its label in brackets: " .. C)
check.eq(lines(), C .. "|d: []", "and a RAM disk with its empty label")
check.eq(d.ListIndex, 0, "the current drive (the scratch folder is on C:) is selected")
check.eq(d.Drive, "c:\\", "Drive reads the letter, a colon and a backslash")
check.eq(ITEM >= 18, true, "an item is at least the picture's height and 2 more")

-- Kind filters: the height follows the lines, one line's height when none is left.
d.DriveRamDisk = false
check.eq(lines(), C, "RAM disks filtered out")
check.eq(d.Height, ITEM * 15, "one line high")
d.DriveFixed = false
check.eq(d.ListCount, 0, "fixed disks filtered out too")
check.eq(d.Height, ITEM * 15, "an empty list keeps one line's height")
check.eq(d.Drive, nil, "no line: Drive reads null")
d.DriveFixed, d.DriveRamDisk = true, true
check.eq(d.Height, 2 * ITEM * 15, "two lines high again")

d.Case = 2
check.eq(lines(), C:upper() .. "|D: []", "Case 2 upper-cases the lines")
check.errorNumber(function() d.Case = 3 end, 380, "Case 3")
d.Case = 0

-- A connected letter shows its network name; once cancelled, Refresh drops it.
n.LocalName, n.NetPath = "N:", "\\\\srv\\pub"
n.Connection = 1
d:Refresh()
check.eq(lines(), C .. "|d: []|n: [\\\\srv\\pub]", "the network drive with its name")
check.eq(d.Height, 3 * ITEM * 15, "three lines high")
d.DriveRemote = false
check.eq(lines(), C .. "|d: []", "remote drives filtered out")
d.DriveRemote = true
n.Connection = 2
check.eq(lines(), C .. "|d: []|n: [\\\\srv\\pub]", "the list keeps the line until it is refilled")
d:Refresh()
check.eq(lines(), C .. "|d: []", "gone after Refresh")

-- MaxDrop caps the control's height.
for i = 1, 10 do d:AddItem("x" .. i) end
d.MaxDrop = 3
check.eq(d.ListCount, 2, "MaxDrop re-creates the window, which refills it")
check.eq(d.Height, 2 * ITEM * 15, "fewer lines than MaxDrop")
d.DriveRemovable = false -- no removable drives here: the same two lines
d.MaxDrop = 1
check.eq(d.Height, ITEM * 15, "MaxDrop 1: one line")
check.errorNumber(function() d.MaxDrop = 0 end, 380, "MaxDrop 0")
check.eq(d.MaxDrop, 1, "a refused MaxDrop is not kept")
d.MaxDrop = 8

-- Design mode: one line and the border twice, at least 22 pixels; it settles after one resize.
f.designMode = true
app.pump()
local designHeight = d.Height
check.eq(designHeight >= 22 * 15, true, "at least 22 pixels at design time")
check.eq(d.ListCount, 1, "the design-mode line only")
check.eq(d:get("List", 0), "Drives", "showing the control's name")
d.Height = 1500
app.pump()
check.eq(d.Height, designHeight, "a resize is undone at the next paint")
app.pump()
check.eq(d.Height, designHeight, "and stays")
f.designMode = false
app.pump()
check.eq(d.ListCount, 2, "filled again at run time")

f:close()
