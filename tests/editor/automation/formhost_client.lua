-- Drives the editor from a form's code-behind, as the language controls do: createObject, OpenRC, then
-- Add, Update, Delete and Fetch through by-reference numbers, SaveRC, and the window properties.
-- arg[1] is a scratch folder.
local check = dofile(arg[0]:match("^(.*/)") .. "../../scripts/support/check.lua")

local dir = assert(arg[1], "usage: formhost --script formhost_client.lua DIR")
local rcPath = dir .. "/app.rc"

local rc = app.createObject("Tramlex.RCInterface")
check.eq(rc.Visible, true, "creating the object shows the editor")

-- OpenRC reports FALSE whatever happens; a missing file opens an empty project.
local opened = rc:OpenRC(rcPath)
check.eq(opened, false, "OpenRC result")

local ok, num = rc:Add(0, "Hello")
check.eq(ok, true, "Add result")
check.eq(num, 1, "Add on an empty table gives 1")
ok, num = rc:Add(0, "World")
check.eq(num, 2, "second string")

check.eq(rc:Fetch(1), "Hello", "Fetch")
check.eq(rc:Fetch(77), "", "Fetch of a missing number")

ok, num = rc:Update(2, "Earth")
check.eq(ok, true, "Update result")
check.eq(num, 2, "Update gives the number back")
check.eq(rc:Fetch(2), "Earth", "updated text")

ok, num = rc:Delete(77)
check.eq(num, 0, "Delete of a missing number gives 0")

-- Opening the same name again keeps the unsaved edits.
rc:OpenRC(rcPath)
check.eq(rc:Fetch(2), "Earth", "edits kept across OpenRC of the same file")

check.eq(rc:SaveRC(rcPath), false, "SaveRC result")
local h = assert(io.open(rcPath, "rb"), "the RC file was written")
local text = h:read("a")
h:close()
check.contains(text, "\"Earth\"", "saved text")

rc.WindowState = 2
check.eq(rc.WindowState, 2, "maximised")
rc.WindowState = 0
check.eq(rc.WindowState, 0, "restored")

rc:Terminate()
